// The files the chat's turns sent, by upload id, with where each went and what was judged of it. A
// stand-in until the turn files build it: it knows no files.

export interface TurnFile {
  uploadId: string;
  /** Where the file went: "automation_input", "document", "context", "pending", … */
  destination: string;
  /** The judged document kind, when one was judged. */
  kind?: string;
  /** The tabular date range, as ISO dates. */
  dateRange?: { min: string; max: string };
  estimatedRows?: number;
}

const NO_FILES: ReadonlyMap<string, TurnFile> = new Map();

/** The chat's files; the stand-in reads none. */
export const useTurnFiles: (chatId: string | null) => ReadonlyMap<string, TurnFile> = () => NO_FILES;
