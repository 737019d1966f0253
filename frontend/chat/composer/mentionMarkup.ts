// The mention token: how a composed text carries a mention of a resource, command or skill.
// ":" + type + "[" + label + "]", then "{name=" + id + "}" only when the id differs from the label.

export interface MentionItem {
  id: string;
  type: string;
  label: string;
  description?: string;
  metadata?: Readonly<Record<string, unknown>>;
}

export type MentionPiece = { kind: 'text'; text: string } | { kind: 'mention'; type: string; label: string; id: string };

/** One token: its type, its label and, when it differs from the label, its id. */
const TOKEN_SOURCE = String.raw`:([\w-]{1,64})\[([^\]\r\n]{1,1024})\](?:\{name=([^}\r\n]{1,1024})\})?`;

/** A fresh global pattern of one token, for callers that scan a text. */
export function mentionTokenPattern(): RegExp {
  return new RegExp(TOKEN_SOURCE, 'g');
}

/** The token at the very start of `text`, or null. */
export function readMentionTokenAt(text: string, start: number): { token: string; type: string; label: string; id: string } | null {
  const pattern = new RegExp(TOKEN_SOURCE, 'y');
  pattern.lastIndex = start;
  const match = pattern.exec(text);
  if (!match) return null;
  const [token, type = '', label = '', id] = match;
  return { token, type, label, id: id ?? label };
}

export const mentionMarkup = {
  serialize(item: Pick<MentionItem, 'id' | 'type' | 'label'>): string {
    const base = `:${item.type}[${item.label}]`;
    return item.id === item.label ? base : `${base}{name=${item.id}}`;
  },
  parse(text: string): MentionPiece[] {
    const pieces: MentionPiece[] = [];
    let last = 0;
    for (const match of text.matchAll(mentionTokenPattern())) {
      const [token, type = '', label = '', id] = match;
      if (match.index > last) pieces.push({ kind: 'text', text: text.slice(last, match.index) });
      pieces.push({ kind: 'mention', type, label, id: id ?? label });
      last = match.index + token.length;
    }
    if (last < text.length) pieces.push({ kind: 'text', text: text.slice(last) });
    return pieces;
  },
};

const RESOURCE_MENTION_TYPES: ReadonlySet<string> = new Set(['project', 'automation', 'app', 'agent', 'document', 'source']);

export function isResourceMentionType(type: string): boolean {
  return RESOURCE_MENTION_TYPES.has(type);
}
