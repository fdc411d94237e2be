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
object { triangle { <-4.5 -3 0> <-5.2500000133974725 -2.5804486218727116 -0.10712905494195532> <-5.5000000267949449 -2.1608972437454228 -0.21425810988391064> } texture { Surface1 } }
object { triangle { <-4.5 -3 0> <-5.5000000267949449 -2.1608972437454228 -0.21425810988391064> <-4 -3 0> } texture { Surface1 } }
object { triangle { <-5.2500000133974725 -2.5804486218727116 -0.10712905494195532> <-5.2499999732050542 -3.4195514006110006 0.10712906068298959> <-5.4999999464101084 -3.8391028012220016 0.21425812136597919> } texture { Surface1 } }
object { triangle { <-5.2500000133974725 -2.5804486218727116 -0.10712905494195532> <-5.4999999464101084 -3.8391028012220016 0.21425812136597919> <-5.5000000267949449 -2.1608972437454228 -0.21425810988391064> } texture { Surface1 } }
object { triangle { <-5.2499999732050542 -3.4195514006110006 0.10712906068298959> <-4.5 -3 0> <-4 -3 0> } texture { Surface1 } }
object { triangle { <-5.2499999732050542 -3.4195514006110006 0.10712906068298959> <-4 -3 0> <-5.4999999464101084 -3.8391028012220016 0.21425812136597919> } texture { Surface1 } }
object { triangle { <4.9999999767948964 2 0> <4.0000000000000009 3.0000000464102068 0> <4.9999999767948964 3 -0.99999999999999978> } texture { Surface0 } }
object { triangle { <6 3 0> <4.9999999767948964 2 0> <4.9999999767948964 3 -0.99999999999999978> } texture { Surface0 } }
object { triangle { <4.9999999767948964 4 0> <6 3 0> <4.9999999767948964 3 -0.99999999999999978> } texture { Surface0 } }
object { triangle { <4.0000000000000009 3.0000000464102068 0> <4.9999999767948964 4 0> <4.9999999767948964 3 -0.99999999999999978> } texture { Surface0 } }
object { triangle { <4.9999999767948964 2 0> <4.0000000000000009 3.0000000464102068 0> <4.9999999767948964 3 0.99999999999999978> } texture { Surface0 } }
object { triangle { <6 3 0> <4.9999999767948964 2 0> <4.9999999767948964 3 0.99999999999999978> } texture { Surface0 } }
object { triangle { <4.9999999767948964 4 0> <6 3 0> <4.9999999767948964 3 0.99999999999999978> } texture { Surface0 } }
object { triangle { <4.0000000000000009 3.0000000464102068 0> <4.9999999767948964 4 0> <4.9999999767948964 3 0.99999999999999978> } texture { Surface0 } }
object { light_source { <10 10 -10> color red 1 green 1 blue 1 } }
