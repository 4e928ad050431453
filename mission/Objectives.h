#pragma once
// One objective of a mission: its text (the English text doubles as the localization term) and
// whether it has been ticked.

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

template <class R>
class RecordBuilder;

struct Objectives {
    std::string objective;
    Ref<Text>   inMapObjective;  // the label in the map panel
    bool        isComplete = false;
    Ref<Toggle> inMapComplete;  // the tick box beside the label

    static void DescribeFields(RecordBuilder<Objectives>& record);  // scene fields
};
