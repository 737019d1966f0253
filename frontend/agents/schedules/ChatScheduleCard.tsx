// The card of a project chat's schedules and attention items, standing in until its area builds it:
// the chat mounts it with everything the card needs, and it draws nothing.
import type { ChatSchedulesProps } from '../../chat/contracts';

export const ChatScheduleCard: (props: ChatSchedulesProps) => null = () => null;
