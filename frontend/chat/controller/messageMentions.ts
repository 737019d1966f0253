// The resources a message mentions: names written after an at sign, matched against the view's
// nodes, Apps and documents, and document mention tokens of the composed Markdown.
import { mentionMarkup } from '../composer/mentionMarkup';
import type { SurfaceMention, WorkspaceContext } from '../runs/agentRunTypes';

export interface MentionEntity {
  type?: string;
  id: string;
  name: string;
}

const MENTION_TYPES = new Set(['node', 'app', 'document']);

function startsWithName(words: string, name: string): boolean {
  if (!words.startsWith(name)) return false;
  const next = words.charAt(name.length);
  return next === '' || next === ' ' || next === '\n';
}

/** The words after an at sign: the longest run of white-space-separated words without an at sign. */
function wordsAfter(text: string, at: number): string {
  const rest = text.slice(at + 1);
  const end = rest.indexOf('@');
  const span = end === -1 ? rest : rest.slice(0, end);
  return span.replace(/\s+$/, '');
}

/** The entities the text mentions, each once, in the order of first mention. */
export function collectMessageMentions(text: string, entities: readonly MentionEntity[]): SurfaceMention[] {
  const found: SurfaceMention[] = [];
  const listed = (type: string, id: string) => found.some((mention) => mention.type === type && mention.id === id);
  const candidates = entities.map((entity) => ({
    type: entity.type && MENTION_TYPES.has(entity.type) ? entity.type : 'node',
    id: entity.id,
    name: entity.name,
    folded: entity.name.toLowerCase(),
  }));
  for (let at = text.indexOf('@'); at !== -1; at = text.indexOf('@', at + 1)) {
    const words = wordsAfter(text, at).toLowerCase();
    let best: (typeof candidates)[number] | null = null;
    for (const candidate of candidates) {
      if (candidate.folded === '' || !startsWithName(words, candidate.folded)) continue;
      if (!best || candidate.folded.length > best.folded.length) best = candidate;
    }
    if (best && !listed(best.type, best.id)) found.push({ type: best.type, id: best.id, name: best.name });
  }
  for (const piece of mentionMarkup.parse(text)) {
    if (piece.kind !== 'mention' || piece.type !== 'document') continue;
    if (!listed('document', piece.id)) found.push({ type: 'document', id: piece.id, name: piece.label });
  }
  return found;
}

/** The context with the new mentions added after its own; none without a context. */
export function mergeMentionsIntoContext(
  context: WorkspaceContext | undefined,
  mentions: readonly SurfaceMention[],
): WorkspaceContext | undefined {
  if (!context) return undefined;
  const merged: WorkspaceContext = { surface: context.surface, openSurfaces: [...context.openSurfaces], mentions: [...context.mentions] };
  if (context.selectedNodeId !== undefined) merged.selectedNodeId = context.selectedNodeId;
  if (context.activeAppId !== undefined) merged.activeAppId = context.activeAppId;
  for (const mention of mentions) {
    if (!merged.mentions.some((held) => held.type === mention.type && held.id === mention.id)) merged.mentions.push(mention);
  }
  return merged;
}
