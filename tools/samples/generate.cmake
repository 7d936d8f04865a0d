korvala_generate(samples INTO SAMPLES)
