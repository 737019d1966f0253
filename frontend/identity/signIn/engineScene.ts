// What the sign-in illustration draws: a small reconciliation graph and the sample rows of the
// dataset that is being read. Every name, row and count is invented for the picture.

export type DatasetName = 'ds_wallet_ledger' | 'ds_settlements' | 'ds_authorizations';

export interface SceneNode {
  name: string;
  kind: string;
  detail: string;
  x: number;
  y: number;
}

export const CANVAS_WIDTH = 576;
export const CANVAS_HEIGHT = 280;
export const NODE_WIDTH = 132;
export const NODE_HEIGHT = 76;

export const SCENE_NODES: readonly SceneNode[] = [
  { name: 'int_processor_file', kind: 'integration', detail: 'manual upload', x: 0, y: 16 },
  { name: 'ds_parsed_file', kind: 'data', detail: 'tabular · normalize', x: 148, y: 16 },
  { name: 'int_wallet_ledger', kind: 'integration', detail: 'manual upload', x: 0, y: 188 },
  { name: 'ds_wallet_ledger', kind: 'data', detail: '1,700 rows', x: 148, y: 188 },
  { name: 'ds_authorizations', kind: 'data', detail: '1,500 rows', x: 296, y: 0 },
  { name: 'ds_settlements', kind: 'data', detail: '900 rows', x: 296, y: 104 },
  { name: 'rc_transaction_match', kind: 'reconciliation', detail: 'aut-… · 1:1', x: 444, y: 52 },
];

export interface SceneEdge {
  path: string;
  length: number;
}

export const SCENE_EDGES: readonly SceneEdge[] = [
  { path: 'M132 54 L148 54', length: 16 },
  { path: 'M280 54 C288 54, 288 38, 296 38', length: 26 },
  { path: 'M280 54 C288 54, 288 142, 296 142', length: 94 },
  { path: 'M132 226 L148 226', length: 16 },
  { path: 'M428 38 C436 38, 436 90, 444 90', length: 59 },
  { path: 'M280 226 C345 250, 395 140, 444 90', length: 229 },
];

/** The edges drawn over in the primary colour while the dataset is active. */
export const ACTIVE_EDGES: Record<DatasetName, readonly number[]> = {
  ds_authorizations: [1, 4],
  ds_settlements: [2],
  ds_wallet_ledger: [3, 5],
};

export interface SampleColumn {
  name: string;
  key?: boolean;
  numeric?: boolean;
}

export interface DatasetSample {
  name: DatasetName;
  note: string;
  columns: readonly SampleColumn[];
  rows: readonly (readonly string[])[];
  footer: string;
}

export const DATASET_SAMPLES: Record<DatasetName, DatasetSample> = {
  ds_authorizations: {
    name: 'ds_authorizations',
    note: 'fetch data · processor side',
    columns: [{ name: 'AUTHORIZATION_REF', key: true }, { name: 'TRANSACTION' }, { name: 'RESULT' }, { name: 'GROSS_AMOUNT', numeric: true }, { name: 'CURRENCY' }],
    rows: [
      ['auth-0001', 'PURCHASE', 'APPROVED', '1,000.00', 'COP'],
      ['auth-0002', 'WITHDRAWAL', 'APPROVED', '2,500.00', 'COP'],
      ['auth-0003', 'PURCHASE', 'DECLINED', '0.00', 'COP'],
      ['auth-0004', 'REFUND', 'APPROVED', '750.00', 'COP'],
    ],
    footer: '4 of 1,500 rows · 5 columns',
  },
  ds_settlements: {
    name: 'ds_settlements',
    note: 'fetch data · processor side',
    columns: [{ name: 'SETTLEMENT_REF' }, { name: 'AUTHORIZATION_REF', key: true }, { name: 'SETTLED_AMOUNT', numeric: true }, { name: 'FEE', numeric: true }],
    rows: [
      ['stl-0001', 'auth-0001', '1,000.00', '10.00'],
      ['stl-0002', 'auth-0002', '2,500.00', '25.00'],
      ['stl-0003', 'auth-0004', '750.00', '7.50'],
      ['stl-0004', 'auth-0009', '300.00', '3.00'],
    ],
    footer: '4 of 900 rows · 4 columns',
  },
  ds_wallet_ledger: {
    name: 'ds_wallet_ledger',
    note: 'tabular · normalize',
    columns: [{ name: 'External Reference', key: true }, { name: 'Transaction' }, { name: 'Result' }, { name: 'Recorded Amount', numeric: true }, { name: 'Currency' }],
    rows: [
      ['auth-0001', 'purchase', 'RECORDED', '-1,000.00', 'COP'],
      ['auth-0002', 'withdrawal', 'RECORDED', '-2,500.00', 'COP'],
      ['auth-0003', 'purchase', 'VOIDED', '0.00', 'COP'],
      ['auth-0004', 'refund', 'RECORDED', '750.00', 'COP'],
    ],
    footer: '4 of 1,700 rows · 5 columns',
  },
};

/** The order in which the datasets are read; the last one stays. */
export const DATASET_STEPS: readonly DatasetName[] = ['ds_wallet_ledger', 'ds_settlements', 'ds_authorizations'];
export const STEP_INTERVAL_MS = 6000;
export const READING_MS = 800;

export const PANEL_HEADER = 'synthetic example · wallet ↔ processor';
export const PANEL_CAPTION =
  'Illustrative example. Only the graph shape comes from the product reconciliation model: the names, rows, and counts are invented for this screen and do not correspond to any customer.';
