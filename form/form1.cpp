#include "form/form1.h"

TForm1* Form1 = nullptr;
