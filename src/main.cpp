// quillory: the album designer window.
#include "QuilloryApplication.h"

int main(int argc, char** argv)
{
    return quillory::runApplication(argc, argv);
}
