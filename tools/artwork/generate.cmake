korvala_generate(artwork INTO MODULE OUTPUTS
    walk.cur translate_xy.cur translate_z.cur rotate.cur scale.cur
    play.bmp stop.bmp to_start.bmp pause.bmp record.bmp)
