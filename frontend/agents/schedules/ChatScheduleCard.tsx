// The card of a project chat's schedules and attention items, standing in until its area builds it:
// the chat mounts it with everything the card needs, and it draws nothing.
import type { AgentScheduleAction, AgentScheduleSummary, AttentionItem } from './agentSchedulesClient';

export interface ChatScheduleCardProps {
  schedules: readonly AgentScheduleSummary[];
  attention: readonly AttentionItem[];
  /** An action runs: the card's buttons wait. */
  busy: boolean;
  onAction: (scheduleId: string, action: AgentScheduleAction) => void;
  onRenew: (scheduleId: string) => void;
}

export const ChatScheduleCard: (props: ChatScheduleCardProps) => null = () => null;
