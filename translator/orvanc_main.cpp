// orvanc: translates a BASIC source into a Pascal program for the runtime.

#include "translator_driver.h"

int main(int argc, char** argv)
{
    return orvan::RunTranslator(argc, argv);
}
