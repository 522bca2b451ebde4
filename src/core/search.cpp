// Placeholder until the search walk lands.
