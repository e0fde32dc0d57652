"""Gearbay's own picture generator: every picture the game shows, drawn with cairo."""
