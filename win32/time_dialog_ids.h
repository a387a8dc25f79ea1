#pragma once
// The identifiers of the Play Settings and Pose Time dialogs and their controls, shared by their
// resources and code.

#define kPlaySettingsDialog 100
#define kPlayDefaultTime 101
#define kPlayInBetween 102
#define kPlayLoop 103
#define kPlayEasing 104
#define kPlayLength 105
#define kPlayDefaultTimeCaption 106
#define kPlayEasingCaption 107

#define kPoseTimeDialog 200
#define kPoseTimeMs 201
#define kPoseTimeDefault 202
#define kPoseTimeAllLines 203
#define kPoseTimeLength 204
#define kPoseTimeCaption 205
