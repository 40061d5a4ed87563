#include "activities/fast_quest.hpp"
