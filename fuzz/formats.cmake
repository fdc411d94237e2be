# name|folder|loader|saver|extension|caching|shares points|round-trip precision|round-trip mode|names back|colour precision
#   round-trip precision: relative, of the numbers saved (0: no round-trip target)
#   round-trip mode: "all" (every object comes back) or "faces" (only triangles and
#   parallelograms come back, as triangles; other objects are counted in the box)
#   names back: 1 when a face's attribute keeps its name, 2 when only a printable one
#   does (not empty, no control characters), 0 when none; colour precision: absolute,
#   of the diffuse colour of a face's attribute (0: colours do not come back); both
#   are used in the "faces" mode only
set(QN_FORMATS
  "qnd|qnqn3d|LoadQN3DScene|SaveQN3DScene|qnd|1|0|1e-15|all|0|0"
  "script|qnscript|LoadScriptScene|SaveScriptScene|scr|0|0|1e-5|all|0|0"
  "nff|qnnff|LoadNFFScene|SaveNFFScene|nff|1|0|1e-5|all|0|0"
  "3dws|qn3dws|Load3DWSScene|Save3DWSScene|3dw|1|0|1e-15|all|0|0"
  "tart|qntart|LoadTARTScene|SaveTARTScene|inp|1|1|0|all|0|0"
  "povcad|qnpovcad|LoadPOVCADScene|SavePOVCADScene|cad|0|0|1e-5|all|0|0"
  "raw|qnraw|LoadRAWScene|SaveRAWScene|raw|1|0|1e-5|all|0|0"
  "dxf|qndxf|LoadDXFScene|SaveDXFScene|dxf|1|0|1e-15|faces|0|0"
  "3ds|qn3ds|Load3DSScene|Save3DSScene|3ds|1|0|1e-7|faces|1|0.002"
  "lightwave|qnltwave|LoadLightWaveObject|SaveLightWaveObject|lw|1|0|1e-7|faces|1|0.002"
  "imagine|qnimagin|LoadImagineObject|SaveImagineObject|iob|1|0|2e-5|faces|1|0.002"
  "sculpt|qnsc3d|LoadSC3DScene|SaveSC3DScene|sce|1|0|1e-15|all|0|0"
  "envisage|qnenvi|LoadENVISAGEScene|SaveENVISAGEScene|sce|1|0|1e-15|all|0|0"
  "wavefront|qnwavefr|LoadWavefrontScene|SaveWavefrontScene|obj|1|0|1e-7|faces|2|0"
  "videoscape|qnvs3d|LoadVS3DScene|SaveVS3DScene|geo|0|0|1e-5|all|0|0"
  "napcad|qnnapcad|LoadMDLScene|SaveMDLScene|mdl|1|0|1e-15|all|0|0"
  "sculptura|qnsclptu|LoadSCULPTURAScene|SaveSCULPTURAScene|scn|1|0|1e-5|all|0|0"
  "dbw|qndbw20|LoadDBW20Scene|SaveDBW20Scene|inp|1|0|1e-15|all|0|0"
)
