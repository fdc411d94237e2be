/* Control ids of the Full Render dialog, shared by its template and its
   dialog procedure. Plain defines: the resource compiler reads this too. */
#ifndef QN3D_DIALOGS_IDD_REND_H
#define QN3D_DIALOGS_IDD_REND_H

#define IDC_RENDER_COMMAND_LINE 101
#define IDC_RENDER_HELP 998

#endif
