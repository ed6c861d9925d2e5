-- Tables of the reference host (SQLite). They belong to the host program, not
-- to the delivery desk module: the module never reads them. The host's sale
-- screen browses its catalogue by them (docs/host-tables.md).

-- Groups of the menu, in the order the sale screen lists them.
CREATE TABLE CARDAPIOGRUPO (
    CDGRUPPROD VARCHAR(10) NOT NULL CHECK (length(CDGRUPPROD) <= 10),
    NMGRUPPROD VARCHAR(50) NOT NULL CHECK (length(NMGRUPPROD) <= 50),
    NRORDEM    INTEGER,
    PRIMARY KEY (CDGRUPPROD)
);

-- Subgroups of a group (the same codes as PRSUBGRPROD and DESCQTDESUB).
CREATE TABLE CARDAPIOSUBGRUPO (
    CDGRUPPROD  VARCHAR(10) NOT NULL CHECK (length(CDGRUPPROD) <= 10),
    CDSUBGRPROD VARCHAR(10) NOT NULL CHECK (length(CDSUBGRPROD) <= 10),
    NMSUBGRPROD VARCHAR(50) NOT NULL CHECK (length(NMSUBGRPROD) <= 50),
    NRORDEM     INTEGER,
    PRIMARY KEY (CDGRUPPROD, CDSUBGRPROD)
);

-- Price list of a branch: a product is sold at the branch when it has an
-- active row here ('S'); the key serves the load of a branch's catalogue.
CREATE TABLE CARDAPIOPRECO (
    CDFILIAL  VARCHAR(4) NOT NULL CHECK (length(CDFILIAL) <= 4),
    CDPRODUTO VARCHAR(10) NOT NULL CHECK (length(CDPRODUTO) <= 10),
    VRPRECO   REAL NOT NULL CHECK (VRPRECO >= 0),
    IDATIVO   VARCHAR(1) NOT NULL DEFAULT 'S' CHECK (IDATIVO IN ('S', 'N')),
    PRIMARY KEY (CDFILIAL, CDPRODUTO)
);

-- deskdb:indexes (statements below are single lines; bulk loads run them after the rows)
