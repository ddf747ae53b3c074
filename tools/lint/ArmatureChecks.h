#pragma once
// Every armature the catalogues or the game name: its description and sheet
// parse, every display shows a frame its sheet has, and it has the movements,
// bones and frame events its users play. An absent file is a missing asset;
// a file that is there but short or wrong is a content problem.
class ResourcePack;

void checkArmatures(ResourcePack& pack);
