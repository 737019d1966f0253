// Reads stored messages as the server answers them, so that the rest of the client can trust the
// record's types: a message without its id, role, content or time is dropped; an optional field
// of the wrong shape is left out; work-trace entries and activities that do not read are skipped.
import { isOneOf, isRecordFields, isText } from '../../platform/records';
import {
  normalizeActivityTarget,
  type ActivityGroup,
  type ActivityStatus,
  type BlockStatus,
  type ReplyDisposition,
  type TextSegment,
  type ToolActivity,
  type WorkTrace,
  type WorkTraceEntry,
  type WorkTraceStatus,
} from '../turns/workTrace';
import type { AttachmentDescriptor } from '../runs/agentRunTypes';
import type { ChatMessage } from './chatMessage';

const TRACE_STATUSES: readonly WorkTraceStatus[] = ['running', 'completed', 'failed', 'stopped'];
const BLOCK_STATUSES: readonly BlockStatus[] = ['running', 'completed', 'interrupted'];
const ACTIVITY_STATUSES: readonly ActivityStatus[] = ['running', 'completed', 'failed'];
const DISPOSITIONS: readonly ReplyDisposition[] = ['pending', 'intermediate', 'final'];

function readSegments(value: unknown): TextSegment[] {
  if (!Array.isArray(value)) return [];
  return value.filter((segment): segment is TextSegment => isRecordFields(segment) && typeof segment.offset === 'number' && isText(segment.text));
}

/** A stored tool activity, or undefined when its name or status does not read. */
export function readToolActivity(value: unknown): ToolActivity | undefined {
  if (!isRecordFields(value) || !isText(value.toolName) || !isOneOf(value.status, ACTIVITY_STATUSES)) return undefined;
  const activity: ToolActivity = {
    toolCallId: isText(value.toolCallId) ? value.toolCallId : '',
    toolName: value.toolName,
    label: isText(value.label) ? value.label : '',
    status: value.status,
  };
  for (const key of ['summary', 'errorCode', 'nextAction', 'supportReference', 'turnId'] as const) {
    const field = value[key];
    if (isText(field)) activity[key] = field;
  }
  for (const key of ['response', 'workSteps', 'stepProgress'] as const) {
    if (value[key] !== undefined) activity[key] = value[key];
  }
  const target = normalizeActivityTarget(value.target);
  if (target) activity.target = target;
  if (Array.isArray(value.affectedNodeIds)) activity.affectedNodeIds = value.affectedNodeIds.filter(isText);
  return activity;
}

function readEntry(value: unknown): WorkTraceEntry | undefined {
  if (!isRecordFields(value)) return undefined;
  const { type } = value;
  if (type === 'activity-group') {
    const activities = Array.isArray(value.activities) ? value.activities.map(readToolActivity) : [];
    const group: ActivityGroup = {
      type,
      id: isText(value.id) ? value.id : '',
      activities: activities.filter((activity): activity is ToolActivity => activity !== undefined),
    };
    return group;
  }
  if (type === 'progress') return { ...value, type };
  if (type !== 'assistant-message' && type !== 'provider-summary' && type !== 'native-narrative') return undefined;
  if (!isText(value.id) || !isText(value.text)) return undefined;
  const block = {
    id: value.id,
    text: value.text,
    segments: readSegments(value.segments),
    status: isOneOf(value.status, BLOCK_STATUSES) ? value.status : 'completed',
    ...(typeof value.totalLength === 'number' ? { totalLength: value.totalLength } : {}),
  };
  if (type === 'assistant-message') {
    return {
      ...block,
      type,
      generationId: isText(value.generationId) ? value.generationId : '',
      disposition: isOneOf(value.disposition, DISPOSITIONS) ? value.disposition : 'final',
    };
  }
  return { ...block, type, source: isText(value.source) ? value.source : '' };
}

/** A stored work trace, or undefined when its status, start or entry list does not read. */
export function readWorkTrace(value: unknown): WorkTrace | undefined {
  if (!isRecordFields(value) || !isOneOf(value.status, TRACE_STATUSES) || !isText(value.startedAt) || !Array.isArray(value.entries)) {
    return undefined;
  }
  const trace: WorkTrace = {
    status: value.status,
    startedAt: value.startedAt,
    entries: value.entries.map(readEntry).filter((entry): entry is WorkTraceEntry => entry !== undefined),
  };
  if (isText(value.completedAt)) trace.completedAt = value.completedAt;
  if (isText(value.stopReason)) trace.stopReason = value.stopReason;
  return trace;
}

function readAttachment(value: unknown): AttachmentDescriptor | undefined {
  if (!isRecordFields(value) || !isText(value.name)) return undefined;
  const descriptor: AttachmentDescriptor = {
    name: value.name,
    contentType: isText(value.contentType) && value.contentType !== '' ? value.contentType : 'application/octet-stream',
  };
  if (typeof value.size === 'number' && Number.isFinite(value.size)) descriptor.size = value.size;
  if (isText(value.uploadId) && value.uploadId !== '') descriptor.uploadId = value.uploadId.toLowerCase();
  return descriptor;
}

/** One stored message, or undefined when its id, role, content or time does not read. */
export function readChatMessage(value: unknown): ChatMessage | undefined {
  if (!isRecordFields(value) || !isText(value.id) || !isOneOf(value.role, ['user', 'assistant'] as const)) return undefined;
  if (!isText(value.content) || !isText(value.createdAt)) return undefined;
  const message: ChatMessage = { id: value.id, role: value.role, content: value.content, createdAt: value.createdAt };

  for (const key of ['reasoning', 'taskPlanMarkdown', 'publicProgress', 'acceptedAt', 'failure'] as const) {
    const field = value[key];
    if (isText(field)) message[key] = field;
  }
  for (const key of ['stopped', 'hasExternalEffects'] as const) {
    const field = value[key];
    if (typeof field === 'boolean') message[key] = field;
  }
  // An empty list says nothing: the files are then the ones the text's markers name.
  if (Array.isArray(value.attachments)) {
    const attachments = value.attachments.map(readAttachment).filter((file): file is AttachmentDescriptor => file !== undefined);
    if (attachments.length > 0) message.attachments = attachments;
  }
  const trace = readWorkTrace(value.workTrace);
  if (trace) message.workTrace = trace;
  if (Array.isArray(value.toolActivities)) {
    message.toolActivities = value.toolActivities.map(readToolActivity).filter((activity): activity is ToolActivity => activity !== undefined);
  }
  const single = readToolActivity(value.toolActivity);
  if (single) message.toolActivity = single;
  if (value.userFeedback === 'up' || value.userFeedback === 'down') message.userFeedback = value.userFeedback;
  if (Array.isArray(value.planDocuments)) message.planDocuments = value.planDocuments;
  if (isRecordFields(value.invokedSkill) && isText(value.invokedSkill.id)) message.invokedSkill = { ...value.invokedSkill, id: value.invokedSkill.id };
  for (const key of ['origin', 'decisionReceiptSummary', 'annotations', 'annotationPreview'] as const) {
    if (value[key] !== undefined && value[key] !== null) (message as unknown as Record<string, unknown>)[key] = value[key];
  }
  return message;
}

/** The readable messages of a transcript answer; anything that is not a list reads as none. */
export function readChatMessages(value: unknown): ChatMessage[] {
  if (!Array.isArray(value)) return [];
  return value.map(readChatMessage).filter((message): message is ChatMessage => message !== undefined);
}
