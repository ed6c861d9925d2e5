-- Item cancellation in the reference host (SQLite): the reasons the attendant
-- chooses from and the record of every cancelled line. They belong to the
-- host program, not to the delivery desk module (docs/host-tables.md).

-- Reasons offered by the cancellation screen (IDATIVO 'S'), by NRORDEM.
CREATE TABLE MOTIVOCANC (
    CDMOTIVOCANC VARCHAR(3) NOT NULL CHECK (length(CDMOTIVOCANC) <= 3),
    DSMOTIVOCANC VARCHAR(60) NOT NULL CHECK (length(DSMOTIVOCANC) <= 60),
    IDATIVO      VARCHAR(1) NOT NULL DEFAULT 'S' CHECK (IDATIVO IN ('S', 'N')),
    NRORDEM      INTEGER,
    PRIMARY KEY (CDMOTIVOCANC)
);

-- One row per cancelled line (ITCOMANDAVEN with status '6'). NRPRODORIGEM is
-- the line the quantity was taken from: the same line when it was cancelled
-- whole, the line that stays active when only part of it was. The reason's
-- text is kept as it read then.
CREATE TABLE ITCANCCOMANDA (
    CDFILIAL     VARCHAR(4) NOT NULL CHECK (length(CDFILIAL) <= 4),
    NRVENDAREST  VARCHAR(10) NOT NULL CHECK (length(NRVENDAREST) <= 10),
    NRCOMANDA    VARCHAR(10) NOT NULL CHECK (length(NRCOMANDA) <= 10),
    NRPRODCOMVEN VARCHAR(3) NOT NULL CHECK (length(NRPRODCOMVEN) <= 3),
    NRPRODORIGEM VARCHAR(3) NOT NULL CHECK (length(NRPRODORIGEM) <= 3),
    QTCANCELADA  REAL NOT NULL CHECK (QTCANCELADA > 0),
    CDMOTIVOCANC VARCHAR(3) NOT NULL CHECK (length(CDMOTIVOCANC) <= 3),
    DSMOTIVOCANC VARCHAR(60) NOT NULL CHECK (length(DSMOTIVOCANC) <= 60),
    CDOPERADOR   VARCHAR(12) NOT NULL CHECK (length(CDOPERADOR) <= 12),
    CDOPERAUTOR  VARCHAR(12) NOT NULL CHECK (length(CDOPERAUTOR) <= 12),
    DTHRCANCEL   TIMESTAMP NOT NULL,
    PRIMARY KEY (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN)
);
