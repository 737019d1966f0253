// The App design brief that an agent question may carry when the agent interviews the user about
// an App it is about to build, and the check that decides whether a brief can be shown at all.

export const APP_DESIGN_PIECES = ['metrics', 'table', 'pivot', 'charts', 'date_filter', 'formatting'] as const;
export type AppDesignPiece = (typeof APP_DESIGN_PIECES)[number];

export const APP_DESIGN_PACKAGES = ['starter', 'bank_erp', 'contextual'] as const;
export type AppDesignPackage = (typeof APP_DESIGN_PACKAGES)[number];

export const APP_DESIGN_CATALOG_IDS = ['bank_erp', 'multi_account', 'card_settlement', 'card_discrepancies', 'accounting_review'] as const;

export const APP_DESIGN_PIECE_LABELS: Readonly<Record<AppDesignPiece, string>> = {
  metrics: 'Indicadores',
  table: 'Tabla de detalle',
  pivot: 'Tabla dinámica',
  charts: 'Gráficos',
  date_filter: 'Filtro de fechas',
  formatting: 'Formatos condicionales',
};

export interface AppDesignExample {
  questionId: string;
  optionId: string;
  title: string;
  explanation: string;
  columns: string[];
  rows: string[][];
}

export interface AppDesignSection {
  title: string;
  description: string;
  pieces: AppDesignPiece[];
}

export interface AppDesignBinding {
  role: string;
  label?: string;
  automation?: string;
  node: string;
  table: string;
  amount?: string;
  date?: string;
  group?: string;
  split?: string;
  thresholds?: { warning: number; danger: number };
}

export interface AppDesignRequirement {
  piece: string;
  essential: boolean;
  message: string;
}

export interface AppDesignBrief {
  version: 1;
  stage?: 'interview' | 'proposal';
  decisions?: string[];
  examples?: AppDesignExample[];
  package: AppDesignPackage;
  catalogId?: (typeof APP_DESIGN_CATALOG_IDS)[number];
  title: string;
  objective: string;
  sections?: AppDesignSection[];
  requiredPieces?: AppDesignPiece[];
  available: AppDesignPiece[];
  bindings: AppDesignBinding[];
  requirements: AppDesignRequirement[];
}

type Fields = Record<string, unknown>;

function isObject(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A non-empty text of at most 500 characters. */
function isBriefText(value: unknown): value is string {
  return typeof value === 'string' && value.length >= 1 && value.length <= 500;
}

function isOptionalText(value: unknown): boolean {
  return value === undefined || isBriefText(value);
}

function isListOf(value: unknown, min: number, max: number, check: (item: unknown) => boolean): value is unknown[] {
  return Array.isArray(value) && value.length >= min && value.length <= max && value.every(check);
}

function isPiece(value: unknown): value is AppDesignPiece {
  return (APP_DESIGN_PIECES as readonly unknown[]).includes(value);
}

function isExample(value: unknown): boolean {
  if (!isObject(value)) return false;
  const { questionId, optionId, title, explanation, columns, rows } = value;
  if (![questionId, optionId, title, explanation].every(isBriefText)) return false;
  if (!isListOf(columns, 1, 4, isBriefText)) return false;
  return isListOf(rows, 1, 4, (row) => isListOf(row, columns.length, columns.length, isBriefText));
}

function isSection(value: unknown): boolean {
  return isObject(value) && isBriefText(value.title) && isBriefText(value.description) && isListOf(value.pieces, 0, 6, isPiece);
}

function isFiniteNumber(value: unknown): boolean {
  return typeof value === 'number' && Number.isFinite(value);
}

function isBinding(value: unknown, contextual: boolean): boolean {
  if (!isObject(value)) return false;
  const { role, label, automation, node, table, amount, date, group, split, thresholds } = value;
  if (!isBriefText(role) || (!contextual && role !== 'bank' && role !== 'erp')) return false;
  if (![label, automation, amount, date, group, split].every(isOptionalText)) return false;
  if (!isBriefText(node) || !isBriefText(table)) return false;
  return thresholds === undefined || (isObject(thresholds) && isFiniteNumber(thresholds.warning) && isFiniteNumber(thresholds.danger));
}

function isRequirement(value: unknown): boolean {
  return isObject(value) && isBriefText(value.piece) && typeof value.essential === 'boolean' && isBriefText(value.message);
}

/** Whether the value is a well-formed App design brief; a request with an invalid brief is refused whole. */
export function isValidAppDesignBrief(value: unknown): value is AppDesignBrief {
  if (!isObject(value) || value.version !== 1) return false;
  const brief = value;
  if (brief.stage !== undefined && brief.stage !== 'interview' && brief.stage !== 'proposal') return false;
  if (brief.decisions !== undefined && !isListOf(brief.decisions, 0, 12, isBriefText)) return false;
  if (brief.examples !== undefined && !isListOf(brief.examples, 0, 12, isExample)) return false;
  if (!(APP_DESIGN_PACKAGES as readonly unknown[]).includes(brief.package)) return false;
  if (brief.catalogId !== undefined && !(APP_DESIGN_CATALOG_IDS as readonly unknown[]).includes(brief.catalogId)) return false;
  if (!isBriefText(brief.title) || !isBriefText(brief.objective)) return false;
  if (brief.sections !== undefined && !isListOf(brief.sections, 0, 6, isSection)) return false;
  if (brief.requiredPieces !== undefined && !isListOf(brief.requiredPieces, 0, 6, isPiece)) return false;
  if (!isListOf(brief.available, 0, 6, isPiece)) return false;
  const contextual = brief.package === 'contextual';
  if (!isListOf(brief.bindings, 0, contextual ? 6 : 2, (binding) => isBinding(binding, contextual))) return false;
  return isListOf(brief.requirements, 0, 12, isRequirement);
}
