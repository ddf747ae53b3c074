#include "engine/base/Log.h"

int main()
{
    engine::log("ravelhold: nothing to run yet");
    return 0;
}
