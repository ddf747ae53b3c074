<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="props" tilewidth="16" tileheight="16" tilecount="8" columns="4">
 <image source="../../encodings/tiles.png" width="128" height="128"/>
 <tile id="0">
  <properties>
   <property name="collisionElement" value="1"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="collisionElement" value="2"/>
  </properties>
 </tile>
</tileset>
