// Automation studio: manifests, graph, runs, publishing and datasets.
// What this subsystem offers the others is exported from here.
export { AUTOMATIONS_ROUTES } from './routes';
