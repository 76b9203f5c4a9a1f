{ stub template }
begin
