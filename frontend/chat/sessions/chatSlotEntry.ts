// What a later subsystem writes to show a view of its own in one of the chat's places: the place,
// and the view with the props that place hands. The app composes the list.
import type { ComponentType } from 'react';
import type { AgentScheduleAction, AgentScheduleSummary, AttentionItem } from '../../agents/contracts';
import type { AppShareDialogProps } from '../../apps/contracts';
import type { ProjectAppearance } from '../../platform/ui';

/** A message the member sent, as its bubble reads it. */
export interface SentMessageProps {
  text: string;
  /** The thread's project, if any. */
  projectId: string | null;
}

/** A project chat's schedules and attention items. */
export interface ChatSchedulesProps {
  schedules: readonly AgentScheduleSummary[];
  attention: readonly AttentionItem[];
  /** An action runs: the view's buttons wait. */
  busy: boolean;
  onAction: (scheduleId: string, action: AgentScheduleAction) => void;
  onRenew: (scheduleId: string) => void;
}

/** The sessions page's choice of a project. */
export interface SessionsFilterProps {
  projects: readonly { id: string; name: string; appearance?: ProjectAppearance | null }[];
  /** The chosen project's id, or empty for all projects. */
  value: string;
  onChange: (projectId: string) => void;
  testIdPrefix?: string;
}

export type ChatSlotEntry =
  /** The bubble of a sent message that the entry `claims` (a question about the automation map). */
  | { place: 'user-message'; claims: (message: SentMessageProps) => boolean; View: ComponentType<SentMessageProps> }
  /** Above a project chat's messages, with the chat's schedules and attention items. */
  | { place: 'above-messages'; View: ComponentType<ChatSchedulesProps> }
  /** The sessions page's filter by project. */
  | { place: 'sessions-filter'; View: ComponentType<SessionsFilterProps> }
  /** The "Share" tab of an artifact's share dialog, with the artifact's sharing client. */
  | { place: 'artifact-share'; View: ComponentType<AppShareDialogProps> };

export type ChatSlotPlace = ChatSlotEntry['place'];

/** The entries of one place. */
export type ChatSlotEntryOf<Place extends ChatSlotPlace> = Extract<ChatSlotEntry, { place: Place }>;
