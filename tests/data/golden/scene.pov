// Quarnel Render 3D scene in the POV-Ray 1.0 scene language

camera {
  location <0 0 -10>
  direction <0 0 1>
  up <0 1 0>
  right <1.3333333333333333 0 -0>
}

background { color red 0 green 0 blue 0.5 }

#declare Surface0 = texture {  // QuarnelAtt0
  color red 1 green 0.125 blue 0 alpha 0
  ambient 0.25
  reflection 0.5
}
#declare Surface1 = texture {  // Green Glass
  color red 0 green 0.75 blue 0 alpha 0.5
  ambient 0
  reflection 0
  refraction 1 ior 1.5
}

object { sphere { <0 0 0> 2 } texture { Surface0 } }
object { triangle { <-6 3 1> <-4 3 1> <-5 4.5 1> } texture { Surface1 } }
object { triangle { <4 -4 1> <6 -4 1> <6 -3 2> } texture { Surface0 } }
object { triangle { <4 -4 1> <6 -3 2> <4 -3 2> } texture { Surface0 } }
object { triangle { <-4.5 -3 0> <-5.2500000133974725 -2.5804486218727116 -0.10712905494195532> <-5.500000026794945 -2.160897243745423 -0.21425810988391064> } texture { Surface1 } }
object { triangle { <-4.5 -3 0> <-5.500000026794945 -2.160897243745423 -0.21425810988391064> <-4 -3 0> } texture { Surface1 } }
object { triangle { <-5.2500000133974725 -2.5804486218727116 -0.10712905494195532> <-5.249999973205054 -3.4195514006110006 0.1071290606829896> <-5.499999946410108 -3.8391028012220016 0.2142581213659792> } texture { Surface1 } }
object { triangle { <-5.2500000133974725 -2.5804486218727116 -0.10712905494195532> <-5.499999946410108 -3.8391028012220016 0.2142581213659792> <-5.500000026794945 -2.160897243745423 -0.21425810988391064> } texture { Surface1 } }
object { triangle { <-5.249999973205054 -3.4195514006110006 0.1071290606829896> <-4.5 -3 0> <-4 -3 0> } texture { Surface1 } }
object { triangle { <-5.249999973205054 -3.4195514006110006 0.1071290606829896> <-4 -3 0> <-5.499999946410108 -3.8391028012220016 0.2142581213659792> } texture { Surface1 } }
object { triangle { <4.999999976794896 2 0> <4.000000000000001 3.000000046410207 0> <4.999999976794896 3 -0.9999999999999998> } texture { Surface0 } }
object { triangle { <6 3 0> <4.999999976794896 2 0> <4.999999976794896 3 -0.9999999999999998> } texture { Surface0 } }
object { triangle { <4.999999976794896 4 0> <6 3 0> <4.999999976794896 3 -0.9999999999999998> } texture { Surface0 } }
object { triangle { <4.000000000000001 3.000000046410207 0> <4.999999976794896 4 0> <4.999999976794896 3 -0.9999999999999998> } texture { Surface0 } }
object { triangle { <4.999999976794896 2 0> <4.000000000000001 3.000000046410207 0> <4.999999976794896 3 0.9999999999999998> } texture { Surface0 } }
object { triangle { <6 3 0> <4.999999976794896 2 0> <4.999999976794896 3 0.9999999999999998> } texture { Surface0 } }
object { triangle { <4.999999976794896 4 0> <6 3 0> <4.999999976794896 3 0.9999999999999998> } texture { Surface0 } }
object { triangle { <4.000000000000001 3.000000046410207 0> <4.999999976794896 4 0> <4.999999976794896 3 0.9999999999999998> } texture { Surface0 } }
object { light_source { <10 10 -10> color red 1 green 1 blue 1 } }
