_  = function(p) return p; end;
name = _('Plintara');
Description = 'One monitor configuration'
Viewports =
{
     Center =
     {
          x = 0;
          y = 0;
          width = 1920;
          height = 1080;
          viewDx = 0;
          viewDy = 0;
          aspect = 1920/1080;
     }
}

UIMainView = Viewports.Center


--/////////////////
-- BLACK SHARK - ABRIS
--/////////////////

ABRIS =
{
    x = 1494;
    y = 0;
    width = 369;
    height = 461;
}

--/////////////////
-- BLACK SHARK - Shkval
--/////////////////

Shkval =
{
    x = 1494;
    y = 461;
    width = 426;
    height = 284;
}

--/////////////////
-- COMMON MFCD-LEFT
--/////////////////

LEFT_MFCD =
{
    x = 1494;
    y = 0;
    width = 426;
    height = 461;
}

--/////////////////
-- COMMON MFCD-CENTER
--/////////////////

CENTER_MFCD =
{
    x = 1494;
    y = 461;
    width = 426;
    height = 461;
}

--/////////////////
-- COMMON MFCD-RIGHT
--/////////////////

RIGHT_MFCD =
{
    x = 1494;
    y = 461;
    width = 426;
    height = 461;
}
