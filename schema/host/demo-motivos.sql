-- Demo rows: the reasons the cancellation screen offers (both engines).
INSERT INTO MOTIVOCANC (CDMOTIVOCANC, DSMOTIVOCANC, IDATIVO, NRORDEM) VALUES
    ('01', 'Cliente desistiu do produto', 'S', 1),
    ('02', 'Produto em falta', 'S', 2),
    ('03', 'Lançado por engano', 'S', 3),
    ('04', 'Atraso na entrega', 'S', 4),
    ('05', 'Produto com defeito', 'S', 5);
