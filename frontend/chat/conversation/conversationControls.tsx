// The toolbar controls of an open chat: its permission level and its model and effort, locked while
// a turn runs (and the model while a change of it is being saved).
import type { ThreadSlots } from '../runtime/threadSlots';
import { AutonomyLevelControl } from '../composer/AutonomyLevelControl';
import { ModelEffortSelector } from '../composer/ModelEffortSelector';
import type { AgentModelCatalogState } from '../composer/useAgentModels';

export interface ConversationControls {
  autonomy: { level: string; budget: number };
  catalog: AgentModelCatalogState;
  modelId: string;
  effort: string;
  running: boolean;
  modelChanging: boolean;
  changeAutonomy: (level: string, budget: number) => Promise<void>;
  changeModel: (modelId: string) => Promise<void>;
  changeEffort: (level: string) => Promise<void>;
}

export function conversationControlSlots(conversation: ConversationControls): Pick<ThreadSlots, 'executionControl' | 'modelControl'> {
  return {
    executionControl: (
      <AutonomyLevelControl settings={conversation.autonomy} locked={conversation.running} onChange={(level, budget) => void conversation.changeAutonomy(level, budget)} />
    ),
    modelControl: (
      <ModelEffortSelector
        catalog={conversation.catalog}
        value={conversation.modelId || null}
        effort={conversation.effort}
        locked={conversation.running || conversation.modelChanging}
        // A failed change shows in the chat's model alert.
        onChange={(modelId) => void conversation.changeModel(modelId).catch(() => undefined)}
        onEffortChange={(level) => void conversation.changeEffort(level)}
      />
    ),
  };
}
