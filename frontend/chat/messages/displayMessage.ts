// The form in which the thread renders any message (stored, pending, or the live turn): an
// ordered list of typed parts, the attachments, a status and metadata. The conversion is a pure
// function of the message and the interface language.
import { fixedTexts, toSupportedLanguage } from '../../platform/i18n';
import { stripAgentControlBlocks } from '../turns/agentText';
import type { TimelineItem, TimelineToolItem } from '../turns/liveTurn';
import type { ActivityTarget, ToolActivity, WorkTrace, WorkTraceEntry } from '../turns/workTrace';
import { finalReplyText } from '../turns/workTraceRecords';
import { parseAttachmentMarkers } from './attachmentMarkers';
import type { AttachmentDescriptor } from '../runs/agentRunTypes';
import { LIVE_TURN_MESSAGE_ID, type ChatMessage, type ChatMessageRole } from './chatMessage';
import { hasDecisionReceipt, stripDecisionReceipt } from './controlMarkers';
import { turnErrorTextKey } from './turnFailureText';

export interface ToolCallResult {
  label: string;
  summary?: string;
  response?: unknown;
  stepProgress?: unknown;
  workSteps?: unknown;
  errorCode?: string;
  nextAction?: string;
  supportReference?: string;
  /** Set for activities of stored messages and the timeline: whether it came from the stream. */
  live?: boolean;
}

export type DisplayPart =
  | { type: 'text'; text: string }
  | { type: 'reasoning'; text: string }
  | {
      type: 'data';
      name: 'native-narrative' | 'provider-summary' | 'assistant-message';
      data: { text: string; status: string };
    }
  | {
      type: 'tool-call';
      toolCallId: string;
      toolName: string;
      args: { target?: ActivityTarget; label: string };
      argsText: '';
      /** Absent while the call runs. */
      result?: ToolCallResult;
      isError: boolean;
    };

export type ToolCallPart = Extract<DisplayPart, { type: 'tool-call' }>;

export interface DisplayAttachment {
  id: string;
  type: 'image' | 'document';
  name: string;
  contentType: string;
  status: { type: 'complete' };
  content: [{ type: 'file'; filename: string; mimeType: string; data: '' }];
}

export type DisplayStatus =
  | { type: 'incomplete'; reason: 'cancelled' }
  | { type: 'incomplete'; reason: 'error'; error: string }
  | { type: 'running' };

export interface DisplayMessage {
  id: string;
  role: ChatMessageRole;
  /** Never empty: one empty text part when there is nothing else. */
  content: DisplayPart[];
  createdAt: Date;
  attachments?: DisplayAttachment[];
  status?: DisplayStatus;
  metadata: {
    custom: Record<string, unknown>;
    submittedFeedback?: { type: 'positive' | 'negative' };
  };
}

const DEFAULT_CONTENT_TYPE = 'application/octet-stream';

const SUMMARY_LABELS: Readonly<Record<string, string>> = {
  'Skipped because a user decision is already pending.': 'Action skipped',
  'Skipped because the task direction changed.': 'Action skipped',
  'Action refused by the autonomy policy.': 'Action blocked',
  'Exact authorization is pending. The requested action was not executed.': 'Awaiting approval',
};

/** A short label for the summaries that say an action did not run, else undefined. */
export function activitySummaryLabel(summary: string | undefined): string | undefined {
  return summary !== undefined && Object.hasOwn(SUMMARY_LABELS, summary) ? SUMMARY_LABELS[summary] : undefined;
}

/** Tools that change the automation map; older messages stored them without the read before. */
const MAP_WRITING_TOOLS = ['create_integration_node', 'create_data_node'];

/**
 * The tool activities of a stored message: its list, or its single activity of the older form,
 * shown after the map read that such a change implies.
 */
export function messageToolActivities(message: ChatMessage): ToolActivity[] {
  if (message.toolActivities && message.toolActivities.length > 0) return message.toolActivities;
  const single = message.toolActivity;
  if (!single) return [];
  if (!MAP_WRITING_TOOLS.includes(single.toolName)) return [single];
  const mapRead: ToolActivity = {
    ...single,
    // Its own call id, so the two parts stay apart in the thread.
    toolCallId: single.toolCallId ? `${single.toolCallId}:map-read` : '',
    toolName: 'describe_automation',
    label: 'Map read',
    summary: 'The agent read the current map before modifying it.',
  };
  return [mapRead, single];
}

function toolCallResult(activity: ToolActivity, label: string): ToolCallResult {
  const result: ToolCallResult = { label };
  if (activity.summary !== undefined) result.summary = activity.summary;
  if (activity.response !== undefined) result.response = activity.response;
  if (activity.stepProgress !== undefined) result.stepProgress = activity.stepProgress;
  if (activity.workSteps !== undefined) result.workSteps = activity.workSteps;
  if (activity.errorCode !== undefined) result.errorCode = activity.errorCode;
  if (activity.nextAction !== undefined) result.nextAction = activity.nextAction;
  if (activity.supportReference !== undefined) result.supportReference = activity.supportReference;
  return result;
}

function activityPart(activity: ToolActivity, toolCallId: string, withLiveFlag: boolean): ToolCallPart {
  const label =
    activity.status === 'completed' ? (activitySummaryLabel(activity.summary) ?? activity.label) : activity.label;
  const args: ToolCallPart['args'] = { label };
  if (activity.target) args.target = activity.target;
  const part: ToolCallPart = {
    type: 'tool-call',
    toolCallId,
    toolName: activity.toolName,
    args,
    argsText: '',
    isError: activity.status === 'failed',
  };
  if (activity.status !== 'running') {
    part.result = toolCallResult(activity, label);
    if (withLiveFlag) part.result.live = activity.turnId === 'live';
  }
  return part;
}

/** One tool-call part; an activity without a call id is named by its turn, tool and position. */
export function toolActivityToPart(activity: ToolActivity, position: number): ToolCallPart {
  const toolCallId = activity.toolCallId || [activity.turnId, activity.toolName, position].join('-');
  return activityPart(activity, toolCallId, true);
}

function isTextBlockEntry(
  entry: WorkTraceEntry,
): entry is Extract<WorkTraceEntry, { type: 'native-narrative' | 'provider-summary' | 'assistant-message' }> {
  return entry.type === 'native-narrative' || entry.type === 'provider-summary' || entry.type === 'assistant-message';
}

/** The display parts of a work trace; a final reply is shown as text by the caller, not here. */
export function workTraceToParts(trace: WorkTrace): DisplayPart[] {
  const parts: DisplayPart[] = [];
  for (const entry of trace.entries) {
    if (isTextBlockEntry(entry)) {
      if (entry.text.trim() === '') continue;
      if (entry.type === 'assistant-message' && entry.disposition === 'final') continue;
      parts.push({ type: 'data', name: entry.type, data: { text: entry.text, status: entry.status } });
    } else if (entry.type === 'activity-group') {
      for (const activity of entry.activities) parts.push(activityPart(activity, activity.toolCallId, false));
    }
  }
  return parts;
}

/** The display attachments of a message's files, with ids that name their upload when known. */
export function displayAttachments(messageId: string, descriptors: readonly AttachmentDescriptor[]): DisplayAttachment[] {
  return descriptors.map((descriptor, index) => {
    const contentType = descriptor.contentType || DEFAULT_CONTENT_TYPE;
    return {
      id: descriptor.uploadId ? `${messageId}-upload-${descriptor.uploadId}` : `${messageId}-att-${index}`,
      type: contentType.startsWith('image/') ? 'image' : 'document',
      name: descriptor.name,
      contentType,
      status: { type: 'complete' },
      content: [{ type: 'file', filename: descriptor.name, mimeType: contentType, data: '' }],
    };
  });
}

const UPLOAD_ATTACHMENT_ID = /-upload-([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})$/i;

/** The upload id, lower case, of a display attachment id that names one. */
export function uploadIdFromAttachmentId(id: string): string | undefined {
  return UPLOAD_ATTACHMENT_ID.exec(id)?.[1]?.toLowerCase();
}

/** The upload ids of the files of the user message just before the given one (the files a reply worked on). */
export function previousUserUploadIds(messages: readonly DisplayMessage[], messageId: string): string[] {
  const index = messages.findIndex((message) => message.id === messageId);
  const previous = index > 0 ? messages[index - 1] : undefined;
  if (previous?.role !== 'user') return [];
  return (previous.attachments ?? []).flatMap((attachment) => {
    const uploadId = uploadIdFromAttachmentId(attachment.id);
    return uploadId === undefined ? [] : [uploadId];
  });
}

const APPROVED_PLAN_PREFIX = 'Execute the approved plan: ';

/** A user's text as shown: the turn that runs an approved plan reads in the interface language. */
export function displayUserTurnText(text: string, language = 'en'): string {
  if (!text.startsWith(APPROVED_PLAN_PREFIX)) return text;
  const objective = text.slice(APPROVED_PLAN_PREFIX.length);
  if (objective.trim() === '') return text;
  return fixedTexts('chat', toSupportedLanguage(language))('session.executeApprovedPlan', { objective });
}

function isBlank(text: string | undefined): boolean {
  return text === undefined || text.trim() === '';
}

function hasTextPart(parts: readonly DisplayPart[]): boolean {
  return parts.some((part) => part.type === 'text');
}

function timelineToolPart(item: TimelineToolItem, position: number): ToolCallPart {
  const part = toolActivityToPart(item.activity, position);
  return { ...part, toolCallId: JSON.stringify(['timeline', item.attempt ?? null, part.toolCallId]) };
}

function contentParts(message: ChatMessage, text: string, activities: readonly ToolActivity[]): DisplayPart[] {
  const trace = message.workTrace;
  const timeline: readonly TimelineItem[] = message.timeline ?? [];
  const parts: DisplayPart[] = [];

  if (trace && trace.entries.some(isTextBlockEntry)) {
    parts.push(...workTraceToParts(trace));
    for (const item of timeline) {
      if (item.type === 'text' && !isBlank(item.text)) parts.push({ type: 'text', text: stripAgentControlBlocks(item.text) });
    }
    if (!hasTextPart(parts)) {
      const finalBlocks = trace.entries.filter(
        (entry) => entry.type === 'assistant-message' && entry.disposition === 'final',
      );
      const fallback = stripAgentControlBlocks(isBlank(text) ? finalReplyText(finalBlocks) : text);
      if (fallback !== '') parts.push({ type: 'text', text: fallback });
    }
    return parts;
  }

  if (timeline.length > 0) {
    let position = 0;
    for (const item of timeline) {
      if (item.type === 'tool') parts.push(timelineToolPart(item, position++));
      else if (!isBlank(item.text)) parts.push({ type: 'text', text: item.text });
    }
    if (!hasTextPart(parts) && !isBlank(text)) parts.push({ type: 'text', text });
    return parts;
  }

  if (trace && trace.entries.length > 0) {
    parts.push(...workTraceToParts(trace));
    if (!isBlank(text)) parts.push({ type: 'text', text });
    return parts;
  }

  if (message.reasoning !== undefined && !isBlank(message.reasoning)) parts.push({ type: 'reasoning', text: message.reasoning });
  if (!isBlank(text)) parts.push({ type: 'text', text });
  activities.forEach((activity, position) => parts.push(toolActivityToPart(activity, position)));
  return parts;
}

function traceActivities(trace: WorkTrace | undefined): ToolActivity[] {
  return (trace?.entries ?? []).flatMap((entry) => (entry.type === 'activity-group' ? entry.activities : []));
}

/** A turn's failure as the member reads it, in the words of the error banner for a known failure. */
function failureText(failure: string, language: string): string {
  const key = turnErrorTextKey(failure);
  return key === null ? failure : fixedTexts('chat', toSupportedLanguage(language))(key);
}

function displayStatus(message: ChatMessage, activities: readonly ToolActivity[], language: string): DisplayStatus | undefined {
  if (message.stopped) return { type: 'incomplete', reason: 'cancelled' };
  if (message.failure !== undefined) return { type: 'incomplete', reason: 'error', error: failureText(message.failure, language) };
  const running = (activity: ToolActivity): boolean => activity.status === 'running';
  if (activities.some(running) || traceActivities(message.workTrace).some(running)) return { type: 'running' };
  // A live turn whose trace was closed as failed or stopped is no longer running, even without a
  // failure text or stop flag.
  if (message.id === LIVE_TURN_MESSAGE_ID && message.workTrace?.status === 'running') return { type: 'running' };
  return undefined;
}

function customMetadata(message: ChatMessage): Record<string, unknown> {
  const custom: Record<string, unknown> = {};
  const copy = (key: keyof ChatMessage): void => {
    if (message[key] !== undefined) custom[key] = message[key];
  };
  copy('annotations');
  copy('annotationPreview');
  if (message.role === 'user') {
    copy('origin');
    if (message.decisionReceiptSummary !== undefined || hasDecisionReceipt(message.content)) custom.decisionReceipt = true;
  }
  for (const key of ['toolActivities', 'toolActivity', 'workTrace', 'publicProgress', 'acceptedAt', 'taskPlanMarkdown', 'planDocuments'] as const) {
    copy(key);
  }
  return custom;
}

/** The message as the thread renders it. */
export function messageToDisplay(message: ChatMessage, language = 'en'): DisplayMessage {
  const timelineTools = (message.timeline ?? []).filter((item): item is TimelineToolItem => item.type === 'tool');
  const activities = timelineTools.length > 0 ? timelineTools.map((item) => item.activity) : messageToolActivities(message);

  let text: string;
  let descriptors = message.attachments;
  if (message.role === 'assistant') {
    text = stripAgentControlBlocks(message.content);
  } else {
    const parsed = parseAttachmentMarkers(message.content);
    text = displayUserTurnText(stripDecisionReceipt(parsed.text), language);
    descriptors ??= parsed.attachments;
  }

  const content = contentParts(message, text, activities);
  const plan = message.taskPlanMarkdown;
  if (message.role === 'assistant' && plan !== undefined && !isBlank(plan)) content.push({ type: 'text', text: plan });
  if (content.length === 0) content.push({ type: 'text', text: '' });

  const display: DisplayMessage = {
    id: message.id,
    role: message.role,
    content,
    createdAt: new Date(message.createdAt),
    metadata: { custom: customMetadata(message) },
  };
  if (descriptors && descriptors.length > 0) display.attachments = displayAttachments(message.id, descriptors);
  const status = displayStatus(message, activities, language);
  if (status) display.status = status;
  if (message.userFeedback) {
    display.metadata.submittedFeedback = { type: message.userFeedback === 'up' ? 'positive' : 'negative' };
  }
  return display;
}
