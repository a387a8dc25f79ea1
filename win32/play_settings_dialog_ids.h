#pragma once
// The identifiers of the Play Settings dialog and its controls, shared by its resource and code.

#define kPlaySettingsDialog 100
#define kPlayInterval 101
#define kPlaySteps 102
#define kPlayLoop 103
