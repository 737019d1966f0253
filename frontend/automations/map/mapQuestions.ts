// The block that a question about the automation map adds to a chat message, read back from a
// sent message.

export type MapAskKind =
  | 'node'
  | 'node-detail'
  | 'connection'
  | 'map-area'
  | 'reference'
  | 'data-table'
  | 'data-column'
  | 'data-row'
  | 'data-cell';

export const MAP_SELECTION_KIND_LABELS: Readonly<Record<MapAskKind, string>> = {
  node: 'Node',
  'node-detail': 'Node detail',
  connection: 'Connection',
  'map-area': 'Map area',
  reference: 'Reference',
  'data-table': 'Data table',
  'data-column': 'Data column',
  'data-row': 'Data row',
  'data-cell': 'Data cell',
};

export interface MapQuestionMessage {
  question: string;
  kind: MapAskKind;
  label: string;
}

const BLOCK_LINE_START = '\nSelected in the automation map · ';

/** The question and its target when the text ends in a map question block (read at its last block line). */
export function parseMapQuestionMessage(text: string): MapQuestionMessage | null {
  const start = text.lastIndexOf(BLOCK_LINE_START);
  if (start < 0) return null;
  const rest = text.slice(start + BLOCK_LINE_START.length);
  const lineEnd = rest.indexOf('\n');
  const line = lineEnd < 0 ? rest : rest.slice(0, lineEnd);
  const separator = line.indexOf(': ');
  if (separator < 0) return null;
  const word = line.slice(0, separator).trim();
  const label = line.slice(separator + 2).trim();
  const kind = (Object.keys(MAP_SELECTION_KIND_LABELS) as MapAskKind[]).find((candidate) => MAP_SELECTION_KIND_LABELS[candidate] === word);
  if (!kind || label === '') return null;
  return { question: text.slice(0, start).trimEnd(), kind, label };
}
