// Agents, schedules, integrations, skills and prompts.
// What this subsystem offers the others is exported from here.
export {};
