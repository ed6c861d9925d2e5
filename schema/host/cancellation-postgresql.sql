-- Item cancellation in the reference host (PostgreSQL): the reasons the
-- attendant chooses from and the record of every cancelled line. They belong
-- to the host program, not to the delivery desk module (docs/host-tables.md).

-- Reasons offered by the cancellation screen (IDATIVO 'S'), by NRORDEM.
CREATE TABLE MOTIVOCANC (
    CDMOTIVOCANC VARCHAR(3) NOT NULL,
    DSMOTIVOCANC VARCHAR(60) NOT NULL,
    IDATIVO      VARCHAR(1) NOT NULL DEFAULT 'S' CHECK (IDATIVO IN ('S', 'N')),
    NRORDEM      BIGINT,
    PRIMARY KEY (CDMOTIVOCANC)
);

-- One row per cancelled line (ITCOMANDAVEN with status '6'). NRPRODORIGEM is
-- the line the quantity was taken from: the same line when it was cancelled
-- whole, the line that stays active when only part of it was. The reason's
-- text is kept as it read then.
CREATE TABLE ITCANCCOMANDA (
    CDFILIAL     VARCHAR(4) NOT NULL,
    NRVENDAREST  VARCHAR(10) NOT NULL,
    NRCOMANDA    VARCHAR(10) NOT NULL,
    NRPRODCOMVEN VARCHAR(3) NOT NULL,
    NRPRODORIGEM VARCHAR(3) NOT NULL,
    QTCANCELADA  NUMERIC(18,4) NOT NULL CHECK (QTCANCELADA > 0),
    CDMOTIVOCANC VARCHAR(3) NOT NULL,
    DSMOTIVOCANC VARCHAR(60) NOT NULL,
    CDOPERADOR   VARCHAR(12) NOT NULL,
    CDOPERAUTOR  VARCHAR(12) NOT NULL,
    DTHRCANCEL   TIMESTAMP NOT NULL,
    PRIMARY KEY (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN)
);
