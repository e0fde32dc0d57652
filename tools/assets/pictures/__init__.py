"""Picture modules: each declares its pictures with gbart.registry.picture."""
