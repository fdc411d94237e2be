#include "view/projection.h"

#include <math.h>

uint8_t FrontView = 1, TopView = 0, SideView = 0;
uint8_t PerspectiveView = 0;
int16_t HorizontalAxis = 0, VerticalAxis = 1, DepthAxis = 2;
double ViewScale = DEFAULT_VIEW_SCALE;
double PerspectiveDistance = DEFAULT_PERSPECTIVE_DISTANCE;
double AspectRatio = DEFAULT_ASPECT_RATIO;
int16_t ClientWidth = 0, ClientHeight = 0;
int16_t CenterX = 0, CenterY = 0;
double ViewCenter[3];
double ViewOffsetH, ViewOffsetV, ViewOffsetD;
double MouseScenePos[3];

double UnitCircle[16][3];
double AspectCircle[16][3];
double SphereMeridians[8][17][3];

void BuildViewTables(HWND)
{
    for (int k = 0; k < 16; ++k) {
        const double theta = k * CircleStep;
        UnitCircle[k][0] = cos(theta);
        UnitCircle[k][1] = sin(theta);
        UnitCircle[k][2] = 0.0;
        AspectCircle[k][0] = cos(theta);
        AspectCircle[k][1] = sin(theta) / AspectRatio;
        AspectCircle[k][2] = 0.0;
    }
    for (int i = 0; i < 8; ++i) {
        const double phi = i * CircleStep;
        for (int j = 0; j < 17; ++j) {
            const double theta = j * CircleStep;
            SphereMeridians[i][j][0] = sin(theta) * sin(phi);
            SphereMeridians[i][j][1] = cos(theta);
            SphereMeridians[i][j][2] = sin(theta) * cos(phi);
        }
    }
    CenterX = static_cast<int16_t>(ClientWidth / 2);
    CenterY = static_cast<int16_t>(ClientHeight / 2);
}
