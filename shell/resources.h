// The program's resources as data: menus, toolbars, accelerators, strings, dialog templates, pictures.
#pragma once
#include "platform/resources.h"

const ResourceSet& VekResources();
