// A chat written out as a Markdown file: who spoke and when, the text, the attached files and the
// tools the agent used. The download loads the messages, renders them and saves the file; each of
// its three outside steps can be replaced.
import { apiRoute, requestApiAnswer, requestFailed } from '../../platform/api';
import { saveTextFile, type SaveTextFileResult } from '../../platform/files';
import { formatDateTimeWithZone, type UiLanguage } from '../../platform/i18n';
import { parseAttachmentMarkers } from '../messages/attachmentMarkers';
import type { ChatMessage } from '../messages/chatMessage';
import { isInternalControlMessage } from '../messages/controlMarkers';
import { messageToolActivities } from '../messages/displayMessage';
import { readChatMessages } from '../messages/readChatMessage';
import { stripAgentControlBlocks } from '../turns/agentText';
import type { ToolActivity } from '../turns/workTrace';

export interface ChatTranscriptLabels {
  user: string;
  agent: string;
  toolsUsed: string;
  toolCompleted: string;
  toolFailed: string;
  attachments: string;
  exportedOn: (date: string) => string;
  untitled: string;
}

/** Where the export time and message times are shown; the device's zone unless a test fixes one. */
export interface TranscriptClock {
  language: UiLanguage;
  timeZone?: string;
}

export const TOOL_SUMMARY_MAX_LENGTH = 200;
const SLUG_MAX_LENGTH = 60;

/** The text as it is when short enough; else its first max − 1 characters and "…". */
export function truncateText(text: string, max: number): string {
  // No text has more characters than code units: a short one needs no count.
  if (text.length <= max) return text;
  const characters = Array.from(text);
  if (characters.length <= max) return text;
  return `${characters.slice(0, max - 1).join('').trimEnd()}…`;
}

/** One line of text that Markdown shows as written. */
export function escapeMarkdownInline(text: string): string {
  const escaped = text
    .replace(/\s+/g, ' ')
    .trim()
    .replace(/[\\`*_[\]<>|]/g, (mark) => `\\${mark}`);
  if (/^(?:#{1,6}|-|\+)\s/.test(escaped)) return `\\${escaped}`;
  return escaped.replace(/^(\d+)([.)]\s)/, '$1\\$2');
}

const FENCE_LINE = /^ {0,3}(?:```|~~~)/;

/** The text with a closing fence when it opens one more than it closes. */
export function closeUnbalancedFence(text: string): string {
  const fences = text.split('\n').filter((line) => FENCE_LINE.test(line)).length;
  return fences % 2 === 1 ? `${text}\n\`\`\`` : text;
}

/** Lower-case letters and digits joined by "-", without accents, at most 60 characters. */
export function transcriptSlug(text: string): string {
  return text
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, SLUG_MAX_LENGTH)
    .replace(/-+$/, '');
}

function localDate(time: Date, timeZone?: string): string {
  const parts = new Intl.DateTimeFormat('en-CA', { year: 'numeric', month: '2-digit', day: '2-digit', timeZone }).formatToParts(time);
  const part = (type: string) => parts.find((entry) => entry.type === type)?.value ?? '';
  return `${part('year')}-${part('month')}-${part('day')}`;
}

export function chatTranscriptFileName(title: string | undefined, exportedAt: Date, untitled: string, timeZone?: string): string {
  const slug = transcriptSlug(title ?? '') || transcriptSlug(untitled) || 'chat';
  return `${slug}-${localDate(exportedAt, timeZone)}.md`;
}

/** The tools the agent used: its stored activities, then those of its work trace, each once. */
export function transcriptToolActivities(message: ChatMessage): ToolActivity[] {
  const stored = messageToolActivities(message).map((activity) => ({
    id: activity.toolCallId || `${activity.turnId ?? ''}:${activity.toolName}`,
    activity,
  }));
  const traced = (message.workTrace?.entries ?? []).flatMap((entry) =>
    entry.type === 'activity-group' ? entry.activities.map((activity) => ({ id: activity.toolCallId, activity })) : [],
  );
  const seen = new Set<string>();
  const activities: ToolActivity[] = [];
  for (const { id, activity } of [...stored, ...traced]) {
    if (seen.has(id)) continue;
    seen.add(id);
    activities.push(activity);
  }
  return activities;
}

function toolLine(activity: ToolActivity, labels: ChatTranscriptLabels): string {
  const name = escapeMarkdownInline(activity.label || activity.toolName);
  const outcome = activity.status === 'failed' ? labels.toolFailed : labels.toolCompleted;
  const summary = activity.summary ? `: ${escapeMarkdownInline(truncateText(activity.summary, TOOL_SUMMARY_MAX_LENGTH))}` : '';
  return `- **${name}** (${outcome})${summary}`;
}

/** One message's section, or null for an internal message that is never shown. */
export function renderTranscriptMessage(message: ChatMessage, labels: ChatTranscriptLabels, clock: TranscriptClock): string | null {
  const agent = message.role === 'assistant';
  if (!agent && isInternalControlMessage(message.content)) return null;
  const parsed = agent ? { text: stripAgentControlBlocks(message.content), attachments: [] } : parseAttachmentMarkers(message.content);
  const text = parsed.text.trim();
  const when = formatDateTimeWithZone(message.createdAt, clock.language, { timeZone: clock.timeZone });
  const lines = [`## ${agent ? labels.agent : labels.user} · ${when}`];
  if (text !== '') lines.push('', closeUnbalancedFence(text));
  if (parsed.attachments.length > 0) {
    lines.push('', `**${labels.attachments}**`, '', ...parsed.attachments.map((file) => `- ${escapeMarkdownInline(file.name)}`));
  }
  const tools = agent ? transcriptToolActivities(message) : [];
  if (tools.length > 0) lines.push('', `**${labels.toolsUsed}**`, '', ...tools.map((tool) => toolLine(tool, labels)));
  return lines.join('\n');
}

export function renderChatTranscript(
  title: string | undefined,
  messages: readonly ChatMessage[],
  exportedAt: Date,
  labels: ChatTranscriptLabels,
  clock: TranscriptClock,
): string {
  const heading = title?.trim() || labels.untitled;
  const blocks = [
    `# ${escapeMarkdownInline(heading)}`,
    `_${labels.exportedOn(formatDateTimeWithZone(exportedAt, clock.language, { timeZone: clock.timeZone }))}_`,
  ];
  for (const message of messages) {
    const section = renderTranscriptMessage(message, labels, clock);
    if (section !== null) blocks.push(section);
  }
  return `${blocks.join('\n\n')}\n`;
}

export type TranscriptRequest = (url: string, init: RequestInit) => Promise<Response>;
export type TranscriptSave = (fileName: string, text: string) => Promise<SaveTextFileResult>;

export async function fetchChatTranscriptMessages(
  chatId: string,
  projectId: string | null,
  request?: TranscriptRequest,
): Promise<ChatMessage[]> {
  const url = projectId !== null ? apiRoute('projects', projectId, 'chats', chatId, 'messages') : apiRoute('chats', chatId, 'messages');
  // The answer's list is read leniently, entry by entry, so its body is read here.
  const answer = await requestApiAnswer(url, { readError: requestFailed('messages'), ...(request ? { fetch: request } : {}) });
  const value: unknown = await answer.json();
  if (!Array.isArray(value)) throw new Error('invalid messages response');
  return readChatMessages(value);
}

export interface DownloadConversationInput {
  chatId: string;
  projectId: string | null;
  title: string | undefined;
  locale: UiLanguage;
  labels: ChatTranscriptLabels;
  request?: TranscriptRequest;
  now?: () => Date;
  save?: TranscriptSave;
  timeZone?: string;
}

/** Loads, renders and saves the conversation; answers "cancelled" when no place was chosen. */
export async function downloadConversation(input: DownloadConversationInput): Promise<SaveTextFileResult> {
  const messages = await fetchChatTranscriptMessages(input.chatId, input.projectId, input.request);
  const exportedAt = input.now ? input.now() : new Date();
  const clock: TranscriptClock = { language: input.locale, ...(input.timeZone !== undefined ? { timeZone: input.timeZone } : {}) };
  const text = renderChatTranscript(input.title, messages, exportedAt, input.labels, clock);
  const save = input.save ?? ((fileName: string, content: string) => saveTextFile(fileName, content, 'text/markdown'));
  return save(chatTranscriptFileName(input.title, exportedAt, input.labels.untitled, input.timeZone), text);
}
