// The plan's HTML preview loads on demand for views outside the chat (the surface snapshot page).
export const loadPlanHtmlPreview = () => import('./PlanHtmlPreview').then((module) => module.PlanHtmlPreview);
