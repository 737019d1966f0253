// The parts of the later subsystems that the chat shows inside its views: the app lends them, since
// the chat cannot import what builds on it.
import { ChatScheduleCard, ProjectFilterOnDemand } from '../agents';
import { AppShareDialogOnDemand } from '../apps';
import { MapAskMessageContent } from '../automations';
import type { ChatParts } from '../chat';

export const CHAT_PARTS: ChatParts = {
  MapQuestion: MapAskMessageContent,
  ScheduleCard: ChatScheduleCard,
  ProjectFilter: ProjectFilterOnDemand,
  SharePanel: AppShareDialogOnDemand,
};
