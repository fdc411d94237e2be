// Quarnel Render 3D scene in the Vivid 2.0 input language

studio {
    from 0 -10 0
    at 0 0 0
    up 0 0 1
    angle 67.38013505195957
    resolution 64 48
    aspect 1.3333333333333333
    background 0 0 0.5
}

surface {  // QuarnelAtt0
    diffuse 1 0.125 0
    ambient 0.25 0.25 0.25
    specular 0.5 0.5 0.5
    transparent 0 0 0
    fuzz 0.75
}
sphere { center 0 0 0 radius 2 }

surface {  // Green Glass
    diffuse 0 0.75 0
    ambient 0 0 0
    specular 0 0 0
    transparent 0.5 0.5 0.5
    ior 1.5
    fuzz 0
}
polygon { points 3 vertex -6 1 3 vertex -4 1 3 vertex -5 1 4.5 }

surface {  // QuarnelAtt0
    diffuse 1 0.125 0
    ambient 0.25 0.25 0.25
    specular 0.5 0.5 0.5
    transparent 0 0 0
    fuzz 0.75
}
polygon { points 3 vertex 4 1 -4 vertex 6 1 -4 vertex 6 2 -3 }
polygon { points 3 vertex 4 1 -4 vertex 6 2 -3 vertex 4 2 -3 }

surface {  // Green Glass
    diffuse 0 0.75 0
    ambient 0 0 0
    specular 0 0 0
    transparent 0.5 0.5 0.5
    ior 1.5
    fuzz 0
}
ring { center -5 0 -3 normal 0 0.9689124217106447 0.24740395925452294 min_radius 0.5 max_radius 1 }

surface {  // QuarnelAtt0
    diffuse 1 0.125 0
    ambient 0.25 0.25 0.25
    specular 0.5 0.5 0.5
    transparent 0 0 0
    fuzz 0.75
}
polygon { points 3 vertex 4.999999976794896 0 2 vertex 4.000000000000001 0 3.000000046410207 vertex 4.999999976794896 -0.9999999999999998 3 }
polygon { points 3 vertex 6 0 3 vertex 4.999999976794896 0 2 vertex 4.999999976794896 -0.9999999999999998 3 }
polygon { points 3 vertex 4.999999976794896 0 4 vertex 6 0 3 vertex 4.999999976794896 -0.9999999999999998 3 }
polygon { points 3 vertex 4.000000000000001 0 3.000000046410207 vertex 4.999999976794896 0 4 vertex 4.999999976794896 -0.9999999999999998 3 }
polygon { points 3 vertex 4.999999976794896 0 2 vertex 4.000000000000001 0 3.000000046410207 vertex 4.999999976794896 0.9999999999999998 3 }
polygon { points 3 vertex 6 0 3 vertex 4.999999976794896 0 2 vertex 4.999999976794896 0.9999999999999998 3 }
polygon { points 3 vertex 4.999999976794896 0 4 vertex 6 0 3 vertex 4.999999976794896 0.9999999999999998 3 }
polygon { points 3 vertex 4.000000000000001 0 3.000000046410207 vertex 4.999999976794896 0 4 vertex 4.999999976794896 0.9999999999999998 3 }

light {
    type point
    center 10 -10 10
    color 1 1 1
}
