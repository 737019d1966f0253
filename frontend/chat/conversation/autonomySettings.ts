// How far the agent may act on its own in a chat, and what a new chat starts with. Kept apart from
// the conversation core so that the new chat page does not carry that core.
export interface AutonomySettings {
  level: string;
  budget: number;
  used: number;
}

export const INITIAL_AUTONOMY: AutonomySettings = { level: 'supervised', budget: 5, used: 0 };
