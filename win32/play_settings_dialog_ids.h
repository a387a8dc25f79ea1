#pragma once
// The identifiers of the Play Settings dialog and its controls, shared by its resource and code.

#define kPlaySettingsDialog 100
#define kPlayDefaultTime 101
#define kPlayInBetween 102
#define kPlayLoop 103
#define kPlayEasing 104
