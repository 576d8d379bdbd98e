// The compiled-in pictures and icons; call before the first use.
#pragma once

void InitTorvelinResources();
