// The agents' views in the chat: a project chat's schedules above its messages, and the project
// filter of the sessions page.
import type { ChatSlotEntry } from '../../chat/contracts';
import { ChatScheduleCard } from './ChatScheduleCard';
import { ProjectFilterOnDemand } from './projectFilterOnDemand';

export const chatScheduleChatSlot: ChatSlotEntry = { place: 'above-messages', View: ChatScheduleCard };

export const sessionsProjectFilterChatSlot: ChatSlotEntry = { place: 'sessions-filter', View: ProjectFilterOnDemand };
