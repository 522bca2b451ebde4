// Placeholder until the search walk lands.
#pragma once
