/*
 * The flag changes after the object's SetActive returns, so code running inside that call reads
 * the old value.
 */
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/GameObject.h>

void BaseViewCanvas::Show()
{
    gameObject().SetActive(true);
    _active = true;
}

void BaseViewCanvas::Hide()
{
    gameObject().SetActive(false);
    _active = false;
}
