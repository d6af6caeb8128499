// Headless backend: null platform, recording renderer.
