// SDL backend: window, renderer, fonts, audio.
